// The form of "Check for updates": a release page and a beta page.
#include "online/UpdateProjectWin.h"

using namespace Forms;

namespace {

// Shown at the top of the window, above the panel.
const QString kStepsText =
    QStringLiteral("The first step is to click the check for updates button. Then if there is an "
                   "update you can download it.");
const QString kCurrentVersion = QStringLiteral("Current Downloadable Version:");
// The offered version's label reaches to the page's right edge, so a beta's whole version text
// ("3.4.0 beta 12") shows, not only its first characters.
constexpr int kVersionWidth = 270;

// The names of one page's controls.
struct PageNames {
    // These names are the ones UpdateProjectWin looks up and binds, so a change here must match
    // there.
    const char* versionCaption;
    const char* version;
    const char* changesCaption;
    const char* changes;
    const char* download;
    const char* go;
};

// One page's controls in creation order: the version's caption, then `between` (each with its own
// tab order), then the version, the changes and the two buttons, whose tab order goes on after
// those before them.
std::vector<ControlDef> PageControls(int page, const PageNames& names, const std::vector<ControlDef>& between)
{
    // Pages count from 1. The builder refuses page 0 or a page beyond the panel's tabs.
    const ParentRef parent = Page("TabPanel1", page);
    // Coordinates are window coordinates. The builder subtracts the panel's corner (20, 39), so
    // this caption sits at (5, 45) in its page.
    std::vector<ControlDef> controls{{.kind = Kind::Label,
                                      .name = names.versionCaption,
                                      .parent = parent,
                                      .left = 25,
                                      .top = 84,
                                      .width = 210,
                                      .height = 20,
                                      .tab = 0,
                                      .textSize = 12,
                                      .text = kCurrentVersion}};
    // The between controls come right after the caption and keep their own tab values.
    controls.insert(controls.end(), between.begin(), between.end());
    // Tab values continue from the count so far. The release page has one between control, so it
    // gets 2 to 6. The beta page has none and gets 1 to 5. These values sort only among the page's
    // own controls.
    int tab = int(controls.size());
    controls.push_back({.kind = Kind::Label,
                        .name = names.version,
                        .parent = parent,
                        .left = 236,
                        .top = 84,
                        .width = kVersionWidth,
                        .height = 20,
                        .tab = tab++,
                        .textSize = 12,
                        .text = "NA"});
    controls.push_back({.kind = Kind::Label,
                        .name = names.changesCaption,
                        .parent = parent,
                        .left = 25,
                        .top = 110,
                        .width = 100,
                        .height = 20,
                        .tab = tab++,
                        .textSize = 12,
                        .text = "Changes:"});
    // No text: ParseUpdateData fills it with the reply's change notes.
    controls.push_back({.kind = Kind::TextArea,
                        .name = names.changes,
                        .parent = parent,
                        .left = 30,
                        .top = 145,
                        .width = 481,
                        .height = 72,
                        .tab = tab++,
                        .font = "SmallSystem"});
    // Starts disabled. Only ParseUpdateData enables it, for a newer offer.
    controls.push_back({.kind = Kind::PushButton,
                        .name = names.download,
                        .parent = parent,
                        .left = 430,
                        .top = 238,
                        .width = 81,
                        .height = 20,
                        .tab = tab++,
                        .textSize = 12,
                        .text = "Download",
                        .enabled = false,
                        .events = {Event::Action}});
    controls.push_back({.kind = Kind::PushButton,
                        .name = names.go,
                        .parent = parent,
                        .left = 30,
                        .top = 238,
                        .width = 126,
                        .height = 20,
                        .tab = tab++,
                        .textSize = 12,
                        .text = "Go to website",
                        .events = {Event::Action}});
    // Returned by value and copied into the form by MakeForm's append.
    return controls;
}

FormDef MakeForm()
{
    // A fixed 554 by 295 window with no maximize button. The panel comes first because every page
    // control names it as parent, and the builder needs a parent made before its children.
    FormDef form{.window = {.title = "Check for updates",
                            .width = 554,
                            .height = 295,
                            .resizable = false,
                            .maximizeButton = false},
                 .controls = {{.kind = Kind::TabPanel,
                               .name = "TabPanel1",
                               .left = 20,
                               .top = 39,
                               .width = 511,
                               .height = 237,
                               .tab = 0,
                               .textSize = 12,
                               .tabs = {"Release Version", "Beta Version"}}}};
    // Copies a page's controls to the end of the table, keeping their creation order.
    auto append = [&form](const std::vector<ControlDef>& controls) {
        form.controls.insert(form.controls.end(), controls.begin(), controls.end());
    };
    // The release page, with the check button the window keeps hidden.
    append(PageControls(1,
                        {"StaticText1", "VersionText", "StaticText3", "ChangeField", "DownloadButton", "GoButton"},
                        {{.kind = Kind::PushButton,
                          .name = "PushButton1",
                          .parent = Page("TabPanel1", 1),
                          .left = 274,
                          .top = 238,
                          .width = 112,
                          .height = 20,
                          .tab = 1,
                          .textSize = 12,
                          .text = "Check for updates",
                          .visible = false,
                          .events = {Event::Action}}}));
    // The beta page.
    append(PageControls(
        2, {"StaticText2", "bVersionText", "StaticText6", "bChangeField", "bDownloadButton", "bGoButton"}, {}));
    // Last in the table but second in the window's own tab order, after the panel's 0.
    form.controls.push_back({.kind = Kind::Label,
                             .name = "StaticText4",
                             .left = 20,
                             .top = 5,
                             .width = 526,
                             .height = 31,
                             .tab = 1,
                             .textSize = 12,
                             .text = kStepsText,
                             .multiline = true});
    return form;
}

} // namespace

const FormDef& UpdateProjectWinForm()
{
    // Made once. The window keeps a reference to this table and pointers into its controls, so it
    // lives as long as the program.
    static const FormDef form = MakeForm();
    return form;
}
