#include "shell/work_area.h"

RECT onWorkArea(RECT wanted, SIZE smallest) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) return wanted;
    const RECT& area = monitor.rcWork;
    LONG left = wanted.left, top = wanted.top;
    LONG width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    if (width > area.right - area.left && area.right - area.left >= smallest.cx) width = area.right - area.left;
    if (height > area.bottom - area.top && area.bottom - area.top >= smallest.cy) height = area.bottom - area.top;
    if (left + width > area.right) left = area.right - width;
    if (top + height > area.bottom) top = area.bottom - height;
    // Checked last so that left and top win: a window still too wide runs off the right, keeping
    // its top left corner visible.
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    return {left, top, left + width, top + height};
}

void centreOver(HWND box, HWND owner) {
    RECT outer, inner;
    GetWindowRect(owner, &outer);
    GetWindowRect(box, &inner);
    int width = inner.right - inner.left;
    int height = inner.bottom - inner.top;
    int x = outer.left + ((outer.right - outer.left) - width) / 2;
    int y = outer.top + ((outer.bottom - outer.top) - height) / 2;
    RECT place = onWorkArea({x, y, x + width, y + height}, {width, height});
    MoveWindow(box, place.left, place.top, width, height, FALSE);
}
