#pragma once

class QWidget;

// The main window's favourites buttons.

// Picture9 "Add Fav": offers the main window's selected channel for the
// favourites in the add prompt, or says that it is already one of them.
void offerFavourite(QWidget *mainWindow);

// Picture5 "Favourites": opens the favourites window beside the main window,
// or says for a few seconds that there are no favourites yet.
void showFavourites(QWidget *mainWindow);
