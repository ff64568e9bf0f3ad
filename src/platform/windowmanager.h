#pragma once
// What the window system does with a window that asks to open maximized.

namespace tobbelwerk {

// False only on X11 when no window manager that maximizes windows is running
// (a bare X session, a kiosk login without one): a window asking to open
// maximized then keeps the size it was given. True on every other window
// system, where the system itself maximizes.
bool windowManagerMaximizes();

}  // namespace tobbelwerk
