#include "app/about.h"

#include "platform/boxes_memory.h"

// The build gives the version from the same place as the version resource.
#ifndef VOSTREL_VERSION
#error "VOSTREL_VERSION must name the program's version"
#endif

std::string aboutText() {
    return "Vostrel " VOSTREL_VERSION "\r\n"
           "网格连点工具，MIT 许可证。\r\n\r\n"
           "校验下载：vostrel.exe 的 SHA-256（certutil -hashfile vostrel.exe SHA256）须与发布的 SHA256SUMS "
           "文件中的一致。";
}

void showAbout() { platform::messageBox(aboutText(), "关于 Vostrel", platform::BoxKind::information); }
