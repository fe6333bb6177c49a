#pragma once
// The program's About box.

#include <string>

// The program's name and version (the version resource's), its licence, and
// how to check a download.
std::string aboutText();
void showAbout();  // a plain information box, captioned "关于 Vostrel"
