// The menu bar as a table: menus in bar order, their items in menu order. Command becomes Ctrl.
#include "app/Menu.h"

// Built on the first call as a function-local const static, which C++ initializes once even with
// concurrent callers. Menu keeps pointers to these MenuItemDef entries, and they stay valid
// because the table is const and lives until the program ends.
const std::vector<MenuDef>& MenuTable()
{
    using enum MenuItemKind;
    // Designated initializers must follow MenuItemDef's field order (name, kind, autoEnable, text,
    // shortcut, shortcutShownOnly). Each field left out keeps its default, so an entry with only
    // name and text is a plain auto-enabled item with no shortcut. Names must stay unique across
    // the bar and match the bound handlers ignoring case, as "FileNewMenu1" matches the binding
    // "Filenewmenu1". An auto-enabled item with no runnable command stays disabled. The Quit item
    // needs no binding because it carries its own action, QuitApplication.
    static const std::vector<MenuDef> table{
        {.name = "FileMenu1",
         .text = "File",
         .items =
             {
                 {.name = "FileNewMenu1", .text = "&New Setup", .shortcut = "Ctrl+N"},
                 {.name = "FileSaveMenu1", .text = "&Save Setup", .shortcut = "Ctrl+S"},
                 {.name = "FileLoadMenu1", .text = "&Load Setup", .shortcut = "Ctrl+L"},
                 {.name = "UntitledSeparator0", .text = "-"},
                 {.name = "iphotomenuItem", .text = "iPhoto Import"},
                 {.name = "UntitledMenu6", .autoEnable = false, .text = "-"},
                 {.name = "FileQuitMenu1", .kind = Quit, .text = "Quit", .shortcut = "Ctrl+Q"},
             }},
        // The program has no commands of its own here: in a text field the keys do Qt's standard
        // editing, so the items only show them.
        {.name = "UntitledMenu3",
         .text = "Edit",
         .items =
             {
                 {.name = "EditUndoMenu1",
                  .autoEnable = false,
                  .text = "Undo",
                  .shortcut = "Ctrl+Z",
                  .shortcutShownOnly = true},
                 {.name = "UntitledMenu4", .autoEnable = false, .text = "-"},
                 {.name = "EditCut",
                  .autoEnable = false,
                  .text = "Cut",
                  .shortcut = "Ctrl+X",
                  .shortcutShownOnly = true},
                 {.name = "EditCopy",
                  .autoEnable = false,
                  .text = "&Copy",
                  .shortcut = "Ctrl+C",
                  .shortcutShownOnly = true},
                 {.name = "EditPaste",
                  .autoEnable = false,
                  .text = "Paste",
                  .shortcut = "Ctrl+V",
                  .shortcutShownOnly = true},
                 {.name = "EditClear", .autoEnable = false, .text = "Clear"},
                 {.name = "EditSelectAll",
                  .autoEnable = false,
                  .text = "Select All",
                  .shortcut = "Ctrl+A",
                  .shortcutShownOnly = true},
                 {.name = "UntitledSeparator", .text = "-"},
                 {.name = "PreferencesMenu", .kind = Preferences, .text = "Preferences", .shortcut = "Ctrl+,"},
             }},
        {.name = "TVKMenu1",
         .text = "Tavrik Design",
         .items =
             {
                 {.name = "TVKHome", .text = "Visit us Online"},
                 {.name = "TVKSupport", .text = "Online Support"},
                 {.name = "TVKDownloads", .text = "Updates and Downloads"},
             }},
        {.name = "UntitledMenu0",
         .text = "Help",
         .items =
             {
                 {.name = "HelpBuiltinHelp", .text = "Built in Help", .shortcut = "Ctrl+?"},
                 {.name = "UntitledMenu2", .autoEnable = false, .text = "-"},
                 {.name = "HelpRequestNewFeature", .text = "Request New Feature"},
                 {.name = "HelpSubmitaBug", .text = "Submit Bug"},
                 {.name = "HelpSendComment", .text = "Send Comment"},
                 {.name = "UntitledMenu1", .text = "-"},
                 {.name = "HelpCheckforupdates", .text = "Check for Updates"},
                 {.name = "AppleAboutMenu1", .kind = About, .text = "About Inkvane..."},
             }},
    };
    // Every call returns the same table, so callers may keep the reference.
    return table;
}
