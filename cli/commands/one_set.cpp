#include "disc/cd_audio.h"
#include "cli/commands/one_set.h"

#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>

#include "cli/arguments/json_output.h"
#include "cli/arguments/options.h"
#include "cli/arguments/set_arguments.h"
#include "cli/commands/set_result.h"
#include "cli/library/library_run.h"
#include "cli/report_output.h"
#include "cli/terminal_progress.h"
#include "identify/folder_identity.h"
#include "core/limits.h"
#include "platform/text.h"

int runOneSet(const char* command, int argc, char** argv, const SetOptions& options, Output output) {
    bool json = output == Output::kJson;
    NamedSet named;
    SetAccess access = options.work == SetWork::kRepair ? SetAccess::kChange : SetAccess::kRead;
    if (!prepareSet(command, argc, argv, options.limitBytes, output, access, &named)) {
        if (json && !named.status.empty()) printRefusedSet(named);
        return named.exitCode;
    }
    TextReport kept;
    StandardOutputReport shown;
    TerminalProgress progress;
    CommandRun run(json ? static_cast<ReportSink&>(kept) : shown, &progress);
    int row = named.row;
    SetResult result =
        workOnSet(run.context(), SetJob{row, named.folder, options, named.listed ? &named.listing : nullptr});
    if (!json && result.reportedSuccess) {
        std::fflush(stdout);
        std::printf("CUE sheet: %s\n", result.sheetPath.c_str());
    }
    if (json) {
        printJson({{"folder", systemTextAsUtf8(named.folder)},
                   {"row", row},
                   {"title", titleUtf8(row)},
                   {"status", statusName(result.status)},
                   {"detail", setDetail(result, options.work)},
                   {"tracks", tracksJson(result, options.work)},
                   {"report", systemTextAsUtf8(kept.text().c_str())}});
    }
    std::fflush(stdout);
    if (result.refusedDataCuts > 0) {
        std::fprintf(stderr, "trackmend %s: %u data track(s) left alone; check the title, or use --force to cut "
                             "them all the same\n", command, result.refusedDataCuts);
    }
    return exitCodeOf(result.status, options.work);
}

int runSetCommand(const char* command, int argc, char** argv, const CommandHelp& help, SetWork work) {
    static const struct option kOptions[] = {{"limit", required_argument, nullptr, 'l'},
                                             {"force", no_argument, nullptr, 'f'},
                                             {"library", required_argument, nullptr, 'L'},
                                             {"json", no_argument, nullptr, 'j'},
                                             {"help", no_argument, nullptr, 'h'},
                                             {nullptr, 0, nullptr, 0}};
    uint32_t seconds = kDefaultWaveResizeSeconds;
    const char* library = nullptr;
    SetOptions options{work, 0, DataCuts::kRefused};
    Output output = Output::kText;
    for (int option; (option = nextOption(argc, argv, "h", kOptions)) != -1;) {
        if (option == 'h') {
            std::fputs(commandHelpText(help).c_str(), stdout);
            return kExitOk;
        }
        if (option == 'l' && !parseLimit(command, optarg, &seconds)) return kExitUsage;
        if (option == 'f' && work != SetWork::kRepair) return usageError(command, "--force is an option of repair");
        if (option == 'f') options.dataCuts = DataCuts::kAllowed;
        if (option == 'L') library = optarg;
        if (option == 'j') output = Output::kJson;
        if (option == '?') return kExitUsage;
    }
    options.limitBytes = seconds * kBytesPerSecond;
    if (library == nullptr) return runOneSet(command, argc, argv, options, output);
    if (optind != argc) return usageError(command, "--library takes no TITLE or PATH");
    return runLibrary(command, library, options, output);
}
