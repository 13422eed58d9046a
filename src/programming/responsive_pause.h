#pragma once

namespace analyzer {

class Clock;
class Operator;

// A deliberate pause during which the windows keep painting: it is taken in slices of a few
// milliseconds with the waiting events handled between them. The caller keeps its own window
// from starting a second operation meanwhile.
//
// Unlike the other operations' pauses (util/operation_pause.h) the person's input is handled
// here at once: the programming window and the reset wizard refuse a second "Ok" while one runs
// and keep their navigation usable, whereas input held back through a pause would come after
// the run and start it again.
void PauseResponsively(Clock& clock, Operator& op, int milliseconds);

} // namespace analyzer
