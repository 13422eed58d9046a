#pragma once

namespace analyzer {

// What the analyzer service functions keep while the program runs.
struct ServiceState {
    // The access code was given: the hidden service items are shown.
    bool ServiceAccessGranted = false;
    // The factory set-up is between showing its progress window and its end.
    bool FactorySetupRunning = false;
};

} // namespace analyzer
