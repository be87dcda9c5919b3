#pragma once
// Pictures compared with the golden pictures committed beside the tests, pixel for pixel,
// and the screen's text with its golden text, byte for byte.
//
// When a picture differs, it is written beside its golden as NAME.actual.png (a text as
// NAME.actual.txt), to look at side by side. When the change is meant, the one command
//     tests/update-goldens
// builds the test tree and writes every golden anew from the pictures drawn now.
#include <string>

// "" when the PNG at `drawn` has the colours of the golden PNG at `golden` in every pixel;
// otherwise how many pixels differ, where (in pixels and in text cells), and the place of
// the actual picture. With QUADH_UPDATE_GOLDENS set in the environment, `drawn` becomes
// the golden instead, and "" is returned.
std::string compare_with_golden(const std::string& drawn, const std::string& golden);

// The same for a shot's text: "" when the file at `drawn` is the golden text at `golden`
// byte for byte; otherwise the first line that differs. QUADH_UPDATE_GOLDENS as above.
std::string compare_text_with_golden(const std::string& drawn, const std::string& golden);
