// The program's entry on Linux: the command line's bytes are taken as they come.
#include "host/main.h"

int main(int argc, char** argv)
{
    return quadh_main(argc, argv);
}
