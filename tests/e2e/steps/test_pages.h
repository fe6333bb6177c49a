#pragma once
// The test page's table as the screen shows it, and the steps of a reload
// that opens it, for the tests of the page itself on each desktop.

#include <optional>

#include "page/page_looks.h"
#include "support/screen.h"
#include "support/test_page.h"

namespace e2e {

// The look the slot's spacing shows in `shot` (which holds it): its cell's
// border, fill and label in exactly one look's colours, the margin around
// the cell the page's colour; blank when all of it is the page's colour.
// Nothing for any other picture: a mixture, a look half drawn over another.
std::optional<page::Look> slotLookIn(const Pixels& shot, const TestPage& page, int column, int row);
// The look of the whole table on the screen now, when every slot shows the
// same one; nothing otherwise.
std::optional<page::Look> tableLookOnScreen(const TestPage& page);
// The same, once the screen shows `look` within `limit`; the last read otherwise.
std::optional<page::Look> waitForTableLook(const TestPage& page, page::Look look, milliseconds limit = kPromptly);

// A page already open (its opening time passed) reloaded by F5 and then by
// its button (which it must have), each with no load time: each reload
// logged once with its kind and place, the open look drawn after it, and the
// screen showing the table closed before and open after.
void expectReloadsOpenThePage(const TestPage& page);

}  // namespace e2e
