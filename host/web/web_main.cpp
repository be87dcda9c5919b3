// The program in a web page: the page learns the keys and its storage is opened, then the
// game runs from its start exactly as on the desktop.
#include "game/flow.h"
#include "host/web/web_host.h"

int main()
{
    web_register_keys();
    web_open_storage();
    start_program();
}
