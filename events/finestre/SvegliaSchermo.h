#pragma once
// Wakes the screen when an acoustic warning sounds: the desktop's screen saver is told of user
// activity over the session D-Bus (org.freedesktop.ScreenSaver). Without a session bus or a
// screen saver service nothing happens. No keystroke is ever sent to a window.
namespace korb {

void SvegliaSchermo();

} // namespace korb
