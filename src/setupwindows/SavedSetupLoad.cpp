#include "setupwindows/SavedSetupLoad.h"

#include "engine/WaterVars.h"
#include "platform/files/CatchAll.h"
#include "settings/SavedSetups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

namespace
{

const QString kOpenFailed = QStringLiteral("error in SavedSetupLoad.open");
const QString kButtonFailed = QStringLiteral("error in loading save watermark in saved button");

} // namespace

std::vector<Forms::Binding> SavedSetupLoad::Handlers()
{
    return {FORMS_HANDLER(PushButton1_Action), FORMS_HANDLER(PushButton2_Action)};
}

void SavedSetupLoad::Event_Open()
{
    CatchAll(kOpenFailed, [this] {
        WaterVars::SavedSetupsLoad();
        auto* menu = get<QComboBox>("PopupMenu1");
        // A copy: another window may save a setup while this one yields between rows.
        const QStringList names = WaterVars::SavedSetupList;
        const QPointer<SavedSetupLoad> self(this);
        for (const QString& name : names) {
            Forms::AddRow(menu, name);
            QCoreApplication::processEvents();
            // Closed during the yield: the window is gone or going, leave it alone.
            if (!self || IsClosed())
                return;
        }
        menu->setCurrentIndex(0);
    });
}

void SavedSetupLoad::PushButton1_Action(const Forms::Control&)
{
    CatchAll(kButtonFailed, [this] {
        WaterVars::SavedSetupsLoadIndividual(get<QComboBox>("PopupMenu1")->currentText());
        close();
    });
}

void SavedSetupLoad::PushButton2_Action(const Forms::Control&)
{
    CatchAll(kButtonFailed, [this] { close(); });
}
