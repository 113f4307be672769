// The four toolbars: image lists from the icon resources, the buttons, and their states.
#include "app/PairVane.h"

#include "app/IconImages.h"
#include "app/ToolbarButtons.h"

#include <commctrl.h>

#include <vector>

namespace {
// The icons of a table, one per button (separators have none).
std::vector<int> IconIds(const ToolbarButtons& buttons, bool disabled) {
    std::vector<int> ids;
    // Skipping separators keeps an icon's place here equal to the image number BuildToolbar gives
    // its button; an entry for a separator would shift the pictures after it.
    for (size_t i = 0; i < buttons.count; ++i)
        if (buttons.buttons[i].command != 0)
            ids.push_back(disabled ? buttons.buttons[i].disabledIcon : buttons.buttons[i].icon);
    return ids;
}
} // namespace

// Both image lists are filled through IconIds from the same table, so one image number picks a
// button's normal and its disabled picture. The control gets only the handles and does not own the
// lists, so both must outlive its use of them.
void PairVane::BuildToolbar(Win::Toolbar& bar, const ToolbarButtons& buttons, Win::ImageList& images,
                            Win::ImageList& disabledImages) {
    HWND toolbar = bar.hwnd;
    FillIconImages(images, IconIds(buttons, false), toolIconSize);
    // The control has to know the size of TBBUTTON before it can read the array that
    // TB_ADDBUTTONSW passes below.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetHandle()));
    FillIconImages(disabledImages, IconIds(buttons, true), toolIconSize);
    SendMessageW(toolbar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabledImages.GetHandle()));
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(toolIconSize, toolIconSize));
    SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonSize, buttonSize));

    std::vector<TBBUTTON> entries;
    int image = 0;
    for (size_t i = 0; i < buttons.count; ++i) {
        const ToolButton& button = buttons.buttons[i];
        TBBUTTON entry = {};
        if (button.command == 0) {
            entry.fsStyle = TBSTYLE_SEP;
        } else {
            // Only real buttons use up a number: a button, a separator and a button get image 0,
            // none and image 1.
            entry.iBitmap = image++;
            entry.idCommand = button.command;
            entry.fsState = TBSTATE_ENABLED;
            entry.fsStyle = TBSTYLE_BUTTON;
            entry.iString = reinterpret_cast<INT_PTR>(button.text);
        }
        entries.push_back(entry);
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, entries.size(), reinterpret_cast<LPARAM>(entries.data()));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    // With no text rows the buttons show pictures alone, although each entry carries its string.
    SendMessageW(toolbar, TB_SETMAXTEXTROWS, 0, 0);
    bar.Show(SW_SHOW);
}

void PairVane::EnableButton(Win::Toolbar& bar, int command, bool enable) {
    // The button is found by its command, not its position, so separators do not matter; the flag
    // travels in the low word of lParam.
    SendMessageW(bar.hwnd, TB_ENABLEBUTTON, WPARAM(command), MAKELPARAM(enable ? TRUE : FALSE, 0));
}

void PairVane::CheckButton(Win::Toolbar& bar, int command, bool check) {
    SendMessageW(bar.hwnd, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(check ? TRUE : FALSE, 0));
}

bool PairVane::IsButtonEnabled(Win::Toolbar& bar, int command) {
    return SendMessageW(bar.hwnd, TB_ISBUTTONENABLED, WPARAM(command), 0) != 0;
}

bool PairVane::IsButtonChecked(Win::Toolbar& bar, int command) {
    return SendMessageW(bar.hwnd, TB_ISBUTTONCHECKED, WPARAM(command), 0) != 0;
}
