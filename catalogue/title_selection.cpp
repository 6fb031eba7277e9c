/*
 * Turns a choice in the title list into shared application state and a report in the pane. The
 * expected count and total are computed from the title table first, then read back from appState
 * to build the text in the shared report buffer, which each valid selection overwrites.
 */
#include "catalogue/title_selection.h"

#include "catalogue/title_table.h"
#include "platform/text.h"
#include "platform/window.h"
#include "report/grouped_number.h"
#include "report/text_format.h"

TitleSummary summarizeTitle(int row) {
    TitleSummary summary{0, 0};
    const TrackSpec* tracks = titleTable[row].tracks;
    // The count limit is tested first, so a row with all 100 slots filled is never read past its
    // end.
    while (summary.trackCount < kMaxTracks && tracks[summary.trackCount].byteSize != 0) {
        summary.totalSize += tracks[summary.trackCount].byteSize;
        ++summary.trackCount;
    }
    return summary;
}

void selectTitle(int row) {
    appState.selectedTitle = row;
    TitleSummary summary = summarizeTitle(row);
    appState.expectedTrackCount = summary.trackCount;
    appState.expectedTotalSize = summary.totalSize;
}

void showTitleSpecification(WindowHandle mainWindow) {
    // The list always reports a selection after a change; should it ever not,
    // the notification is ignored and the table is not read with that index.
    int row = selectedTitleIndex(mainWindow);
    if (row < 0 || row >= kTitleCount) return;
    enableButton(mainWindow, Button::kRepair, false);
    selectTitle(row);

    char title[kMaxPath];
    titleForUser(titleOf(row), title, sizeof title);
    char grouped[kGroupedNumberSize];
    formatGrouped(appState.expectedTotalSize, grouped);
    char* text = appState.reportBuffer;
    uint32_t used = formatText(text, kReportBufferSize,
                               "    --------------------- Specifications ---------------------\r\n"
                               "Game Title:\t%s\r\nTotal Image Size:\t%s bytes (ISO/2048+WAV)\r\n"
                               "Total Track Files:\t%u\r\n\r\n",
                               title, grouped, appState.expectedTrackCount);
    for (uint32_t slot = 0; slot < appState.expectedTrackCount; ++slot) {
        const TrackSpec& track = titleTable[row].tracks[slot];
        // The one number buffer can be reused here because the total has already been written into
        // the report.
        formatGrouped(track.byteSize, grouped);
        // Each line starts at offset used, and the limit shrinks by the same amount to stay within
        // the buffer.
        used += formatText(text + used, kReportBufferSize - used, "Track-%02u.%s\t%s bytes\r\n", slot + 1,
                           track.isAudio != 0 ? "wav" : "iso", grouped);
    }
    setPaneText(mainWindow, text);
    enableButton(mainWindow, Button::kBrowse, true);
}
