#pragma once
// The toolkit follows the focus object of the active window through a connection from that window
// to the application, made each time a window becomes active and undone when another one does.
// A popup menu that closes stops being the active window by another way, which leaves its
// connection in place: the same menu opened again gets one more, so every opening keeps another
// connection (about 90 bytes) for as long as the program runs, and each focus change inside the
// menu calls the application once per connection.

namespace kalmora::platform
{

// Undoes those connections for every window but the active one, which keeps its own. Returns how
// many windows had any. Cheap (a few windows, no event loop): meant to be called after a popup
// menu has closed. Does nothing where the toolkit follows the focus another way.
int ReleaseInactiveFocusTracking();

} // namespace kalmora::platform
