// The run's own inputs, which no output of the run may name (see disk.h); the same on every
// system, over each system's same_file.
#include "host/disk/disk.h"

#include "game/data_files.h"
#include "game/save_file.h"

std::string own_input_named(const std::string& output, const std::string& key_script)
{
    for (const char* input : {roster_file_name, catalogue_file_name, save_file_name})
        if (same_file(output, input)) return input;
    if (!key_script.empty() && key_script != "-" && same_file(output, key_script)) return key_script;
    return "";
}
