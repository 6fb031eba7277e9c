#include "cli/arguments/json_output.h"

#include <cstdio>

void printJson(const nlohmann::json& document) {
    std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), stdout);
    std::fputs("\n", stdout);
}
