/*
 * Stacks the main window's controls from both ends: the texts and the title list downward from the
 * top, the button row upward from the bottom, and the report pane in whatever height remains.
 * Distances are kept in dialog units and turned into pixels through the window itself, while text
 * heights are measured from the words currently in the controls. The smallest size adds up the
 * same gaps as the layout, so a gap changed in one must be changed in the other.
 */
#include "shell/window_layout.h"

#include <string>

#include "resources/resource.h"

namespace {

// In dialog units, from the template: margins, gaps and the buttons' row.
constexpr int kTextLeft = 14, kListLeft = 10, kTop = 4, kTextGap = 2, kListGap = 4, kPaneGap = 1;
// The status row lives inside kAboveButtons: 3 units below the pane plus 8 of text make 11 of its
// 14, so a taller row needs a larger value here.
constexpr int kButtonHeight = 14, kButtonGap = 7, kBottom = 8, kAboveButtons = 14;
// The row of the status text and the progress bar, between the pane and the buttons.
constexpr int kBelowPane = 3, kStatusHeight = 8, kBarHeight = 7;
constexpr int kSmallestPane = 60, kTemplateWidth = 335, kTemplateHeight = 309;
// Height given to the title list with its drop-down open; the controls below it are placed by its
// closed height instead.
constexpr int kDroppedListHeight = 189;
struct ButtonPlace {
    int id;
    int width;
};
// Left to right. Widths of 271 units and four gaps of 7 make a row of 299, which must stay within
// kTemplateWidth.
constexpr ButtonPlace kButtons[] = {
    {IDC_BROWSE, 52}, {IDC_REPAIR, 52}, {IDC_EXPORT, 63}, {IDC_ABOUT, 52}, {IDC_EXIT, 52}};

// Dialog units as pixels of this window, horizontally and vertically.
POINT pixels(HWND window, int x, int y) {
    RECT units{0, 0, x, y};
    MapDialogRect(window, &units);
    return {units.right, units.bottom};
}

int closedListHeight(HWND window) {
    RECT list;
    GetWindowRect(GetDlgItem(window, IDC_TITLES), &list);
    return list.bottom - list.top;
}

// The height of everything but the pane, at a client width, in pixels.
int heightAroundPane(HWND window, int clientWidth) {
    int textWidth = clientWidth - 2 * pixels(window, kTextLeft, 0).x;
    return pixels(window, 0, kTop + kTextGap + kListGap + kPaneGap + kAboveButtons + kButtonHeight + kBottom).y +
           heightOfText(GetDlgItem(window, IDC_INSTRUCTIONS), textWidth) +
           heightOfText(GetDlgItem(window, IDC_NOTE), textWidth) + closedListHeight(window);
}

}  // namespace

// DT_CALCRECT draws nothing and only extends the rectangle's bottom to fit the wrapped text. The
// control's own font has to be selected first, since a device context starts with another, and the
// previous one goes back before the release.
int heightOfText(HWND control, int width) {
    int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, &text[0], length + 1);
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT area{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), length, &area, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return area.bottom;
}

SIZE smallestMainWindowSize(HWND window) {
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    // Texts are measured at the narrowest client width, where they wrap into the most lines, so a
    // wider window needs no more height for them.
    int clientWidth = pixels(window, kTemplateWidth, 0).x;
    int clientHeight = heightAroundPane(window, clientWidth) + pixels(window, 0, kSmallestPane).y;
    if (clientHeight < pixels(window, 0, kTemplateHeight).y) clientHeight = pixels(window, 0, kTemplateHeight).y;
    return {clientWidth + (frame.right - frame.left) - client.right,
            clientHeight + (frame.bottom - frame.top) - client.bottom};
}

void layOutMainWindow(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    int width = client.right, height = client.bottom;
    POINT text = pixels(window, kTextLeft, kTop), list = pixels(window, kListLeft, 0);
    int textWidth = width - 2 * text.x;
    HDWP moves = BeginDeferWindowPos(10);
    auto place = [&](int id, int x, int y, int w, int h) {
        // DeferWindowPos may return a different handle, so each call must store it for the next;
        // the 10 above is only a starting capacity.
        moves = DeferWindowPos(moves, GetDlgItem(window, id), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    int y = text.y;
    int instructions = heightOfText(GetDlgItem(window, IDC_INSTRUCTIONS), textWidth);
    place(IDC_INSTRUCTIONS, text.x, y, textWidth, instructions);
    y += instructions + pixels(window, 0, kTextGap).y;
    int note = heightOfText(GetDlgItem(window, IDC_NOTE), textWidth);
    place(IDC_NOTE, text.x, y, textWidth, note);
    y += note + pixels(window, 0, kListGap).y;
    place(IDC_TITLES, list.x, y, width - 2 * list.x, pixels(window, 0, kDroppedListHeight).y);
    y += closedListHeight(window) + pixels(window, 0, kPaneGap).y;
    int buttonsTop = height - pixels(window, 0, kBottom + kButtonHeight).y;
    int paneBottom = buttonsTop - pixels(window, 0, kAboveButtons).y;
    // In a window too low for everything the pane gets height 0, never a negative one.
    place(IDC_REPORT, list.x, y, width - 2 * list.x, paneBottom > y ? paneBottom - y : 0);
    int rowTop = paneBottom + pixels(window, 0, kBelowPane).y;
    // The status line takes most of the row: its longest text ("Repairing
    // track 99 of 99: 654,321,098 of 654,321,098 bytes") whole at the
    // smallest size; the bar shows as much in less.
    int statusWidth = (width - 2 * list.x) * 7 / 10;
    // With a width of 1000 pixels and a margin of 20, statusWidth is 672: the text spans 20 to 682
    // and the bar 692 to 980.
    place(IDC_STATUS, list.x, rowTop, statusWidth - list.x / 2, pixels(window, 0, kStatusHeight).y);
    place(IDC_PROGRESS, list.x + statusWidth, rowTop, width - 2 * list.x - statusWidth, pixels(window, 0, kBarHeight).y);
    int rowWidth = 0;
    for (const ButtonPlace& button : kButtons) rowWidth += pixels(window, button.width + kButtonGap, 0).x;
    rowWidth -= pixels(window, kButtonGap, 0).x;
    int x = (width - rowWidth) / 2;
    for (const ButtonPlace& button : kButtons) {
        int buttonWidth = pixels(window, button.width, 0).x;
        place(button.id, x, buttonsTop, buttonWidth, pixels(window, 0, kButtonHeight).y);
        x += buttonWidth + pixels(window, kButtonGap, 0).x;
    }
    EndDeferWindowPos(moves);
}
