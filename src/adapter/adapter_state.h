#pragma once

#include <cstdint>

namespace analyzer {

// What the adapter configuration keeps while the program runs.
struct AdapterState {
    // The device was switched into its configuration mode through the configuration window.
    // The program's own record: the programming window's leave command does not change it.
    bool ConfigurationMode = false;
    // The firmware of the last successful version check (0 before one); it decides whether
    // register numbers go out as letters.
    uint32_t FirmwareVersion = 0;
};

} // namespace analyzer
