#pragma once
// The web page's host: what its start-up needs from the platform and the file layers.

// Tells the page the picture's size and which physical keys the key table knows, by
// their KeyboardEvent.code.
void web_register_keys();
// Mounts the page's persistent storage and loads the saved game from it. A page without
// storage (a private window, a file: address) still plays; the page then says that saves
// last only as long as the page.
void web_open_storage();
