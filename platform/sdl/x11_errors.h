// X11 errors that a closing window leaves behind.
#pragma once

namespace platform {

// SDL wakes its wait for events with an event it sends to the window over a
// second connection to the X server. When the window closes before the
// server has taken that event (a busy server may take the two connections'
// requests in either order), the server answers BadWindow on the second
// connection, and Xlib's default handler would end the program with status 1
// as it quits. This handler passes over exactly that error and leaves every
// other to the handler before it. Call it before SDL starts: SDL keeps the
// handler it finds and puts it back before it closes its connections, which
// is when that error is read.
void passOverLostWakeups();

}  // namespace platform
