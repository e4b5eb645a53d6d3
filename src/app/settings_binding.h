#pragma once

namespace pw
{

struct WindowParts;

// Puts the stored options into the controls and menu items (Settings read rules), without
// writing anything back. The live flags the crawler reads follow the menu items.
void ApplySettings(WindowParts &parts);

// From now on every change of a control or menu item writes its key and saves the file; the
// toggling menu items also set the flag the crawler reads, so they take effect during a crawl.
void BindSettings(WindowParts &parts);

// Shows or hides the option rows as "Show Options" says.
void ShowOptionRows(WindowParts &parts, bool shown);

} // namespace pw
