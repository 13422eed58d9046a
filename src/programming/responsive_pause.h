#pragma once

namespace analyzer {

class Clock;
class Operator;

// A deliberate pause during which the windows keep painting: it is taken in slices of a few
// milliseconds with the waiting events handled between them. The caller keeps its own window
// from starting a second operation meanwhile.
void PauseResponsively(Clock& clock, Operator& op, int milliseconds);

} // namespace analyzer
