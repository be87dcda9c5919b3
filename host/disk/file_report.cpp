// The report of a fault of the game's own files, naming the folder they lie in.
#include "host/common/report.h"
#include "host/disk/file_system.h"

void print_file_report(std::string_view message)
{
    const std::string folder = current_folder();
    if (folder.empty()) {
        print_report(message);
        return;
    }
    std::string report(message);
    report.append(" (in ").append(folder).append(")");
    print_report(report);
}
