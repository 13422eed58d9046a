#pragma once

namespace analyzer {

class Clock;
class Operator;

// A deliberate pause of an operation (a second for the person to read a status text, the time an
// indicator needs to store its memory): the windows keep painting through it, while the person's
// clicks and keys wait for its end, so that nothing new starts meanwhile. A test clock skips it.
void PauseRepainting(Clock& clock, Operator& op, int milliseconds);

} // namespace analyzer
