#pragma once

namespace analyzer {

struct ServiceContext;

// "Ввести пароль доступа": asks for the service access code; the right one unlocks the hidden
// service items for the rest of the run. A wrong answer, a cancel, or no code set does nothing
// and shows nothing.
void AskServiceAccessCode(const ServiceContext& context);

} // namespace analyzer
