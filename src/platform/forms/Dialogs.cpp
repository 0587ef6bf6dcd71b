/*
 * Sends every question to one installed Service under a mutex. Instance() puts a CancelAll in
 * place whenever it finds none, Install swaps in another and hands back the old one, and the free
 * Ask packs its arguments into a Question for whichever service is installed.
 */
#include "platform/forms/Dialogs.h"

#include <mutex>

namespace Dialogs {
namespace {

// Answers every question as cancelled: used until the program or a test installs a service.
class CancelAll : public Service {
public:
    // Gives the question's own cancel index, -1 when it has none, so callers take their cancelled
    // path.
    int Ask(const Question& q) override { return q.cancelButton; }
    QString OpenFile(const FileRequest&) override { return {}; }
    QStringList OpenFiles(const FileRequest&) override { return {}; }
    QString SaveFile(const FileRequest&) override { return {}; }
    QString SelectFolder(const FileRequest&) override { return {}; }
    std::optional<QColor> ChooseColor(const QColor&, const QString&, QObject*) override { return std::nullopt; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&, QObject*) override
    {
        return std::nullopt;
    }
};

std::mutex g_mutex;
std::shared_ptr<Service> g_service;

} // namespace

Service& Instance()
{
    std::lock_guard lock(g_mutex);
    if (!g_service)
        g_service = std::make_shared<CancelAll>();
    return *g_service;
}

std::shared_ptr<Service> Install(std::shared_ptr<Service> service)
{
    std::lock_guard lock(g_mutex);
    // A null service may be installed; the next Instance() call then puts a fresh CancelAll in its
    // place.
    auto previous = std::move(g_service);
    g_service = std::move(service);
    return previous;
}

int Ask(const QString& text, const QStringList& buttons, int cancelButton)
{
    Question q;
    q.text = text;
    q.buttons = buttons;
    q.cancelButton = cancelButton;
    return Instance().Ask(q);
}

} // namespace Dialogs
