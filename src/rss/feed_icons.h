#pragma once

#include <QIcon>

// The reader's picture buttons, drawn in the program's line style.
namespace FeedIcons {
QIcon catalogue(); // search the vendor's catalogue
QIcon add();       // add a feed by hand
QIcon remove();    // delete the chosen feed
} // namespace FeedIcons
