#pragma once
// The program's menu bar: File, Edit, the maker's menu and Help, built once from the menu table
// (MenuTable.cpp). Commands are bound to item names without regard to case; choosing an item or
// typing its shortcut runs the bound command.
//
// One set of menus serves the whole program: Install gives a window a menu bar showing them (the
// main window has one), and every window of the program answers the command shortcuts (Ctrl is
// the command key) while no modal window is up. The Edit menu's shortcuts are shown
// only: Ctrl+C, V, X, A and Z stay with the text fields, which edit as Qt's standard editing does.
//
//   Menu::Instance();                 // at start-up, before the first window
//   App::ApplicationAddMenuHandlers(); // binds the commands (MenuCommands.h)
//   Menu::Install(mainWindow);        // the main window's menu bar
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace Forms
{
class Window;
}

// The kinds of item; Quit, Preferences and About are the application's own entries, which the
// platform may place as it likes. Quit carries its own action.
enum class MenuItemKind { Item, Quit, Preferences, About };

struct MenuItemDef {
    QString name; // the key of look-ups and bindings; unique in the bar
    MenuItemKind kind = MenuItemKind::Item;
    bool autoEnable = true;         // enabled whenever its command can run; false: only code enables it
    QString text = {};              // caption; "-" makes a separator line
    QString shortcut = {};          // portable key text ("Ctrl+N"); empty: none
    bool shortcutShownOnly = false; // shown in the menu, never taken from the other controls
};

struct MenuDef {
    QString name;
    QString text;
    std::vector<MenuItemDef> items;
};

// The four menus in bar order, their items in menu order.
const std::vector<MenuDef>& MenuTable();

class Menu : public QObject
{
  public:
    // The one menu bar of the program, built from the table on the first call; it lives until the
    // application object goes.
    static Menu& Instance();

    // Gives the window a menu bar showing the program's menus.
    static void Install(Forms::Window& window);

    // A menu bar of its own for a widget that lays one out itself.
    QMenuBar* MakeBar(QWidget* parent) const;

    // The item or menu of that name, compared without regard to case; nullptr when there is none.
    QAction* Item(const QString& name) const;
    QMenu* SubMenu(const QString& name) const;
    const std::vector<QMenu*>& Menus() const { return m_menus; }

    // Binds a command to an item name (without regard to case); a second binding of the same name
    // replaces the first. `ready` tells whether the command can run now (its window exists in
    // this build); an item whose command cannot run stays disabled.
    using Handler = std::function<bool()>;
    void AddMenuHandler(const QString& name, Handler handler, std::function<bool()> ready = {});

    // Brings the enabled state of the items up to date: AutoEnable items with a command that can
    // run are enabled, the others disabled, then the application's EnableMenuItems event runs.
    // Done before a menu opens and before a command key is looked up.
    void UpdateItems();

    // Runs the command bound to the item, as choosing it does; false when nothing handled it.
    bool Choose(const QString& name);

    // What the Quit item does; tests replace it. By default every window is closed and the
    // application quits.
    inline static std::function<void()> QuitApplication;

    // Raised by UpdateItems after the automatic enabling (App::Event_EnableMenuItems).
    inline static std::function<void()> EnableMenuItems;

    ~Menu() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Menu();
    void Build();
    void AttachTo(QWidget* window);
    struct Bound;
    const Bound* Find(const QString& name) const;
    bool CanRun(const MenuItemDef& def) const;
    void ApplyAutoEnable();

    struct Entry {
        const MenuItemDef* def;
        QAction* action;
    };
    struct Bound {
        Handler handler;
        std::function<bool()> ready;
    };
    std::vector<QMenu*> m_menus;
    std::vector<Entry> m_items;
    std::vector<QAction*> m_commandKeys;               // the actions every window of the program answers
    std::vector<std::pair<QString, Bound>> m_handlers; // lower-case name, command
};
