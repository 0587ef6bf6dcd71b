#include "settings/SettingsFiles.h"

#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "settings/Prefs.h"
#include "settings/SettingsText.h"

#include <QFile>
#include <QSaveFile>

QString SettingText(const SettingRef& value)
{
    struct {
        QString operator()(QString* v) const { return *v; }
        QString operator()(int32_t* v) const { return Str(*v); }
        QString operator()(bool* v) const { return Prefs::BooltoString(*v); }
        QString operator()(Color* v) const { return WaterVars::wtrColorToString(*v); }
        QString operator()(FolderItemPtr* v) const
        {
            // A file deleted after it was chosen is saved as none.
            return *v && (*v)->Exists() ? (*v)->AbsolutePath() : QString();
        }
    } visitor;
    return std::visit(visitor, value);
}

void SetSetting(const SettingRef& target, const QString& text)
{
    if (auto* s = std::get_if<QString*>(&target))
        **s = text;
    else if (auto* i = std::get_if<int32_t*>(&target))
        **i = SettingToInt(text);
    else if (auto* b = std::get_if<bool*>(&target))
        **b = Prefs::StringtoBool(text);
    else if (auto* c = std::get_if<Color*>(&target))
        **c = WaterVars::wtrStringToColor(text);
}

QString ReadSettingsFile(const FolderItem& file)
{
    if (file.Directory())
        throw IOException(("cannot read " + file.AbsolutePath() + ": it is a folder").toStdString());
    QFile stream(file.AbsolutePath());
    if (!stream.open(QIODevice::ReadOnly))
        throw IOException(("cannot open " + file.AbsolutePath() + ": " + stream.errorString()).toStdString());
    const QByteArray bytes = stream.readAll();
    if (stream.error() != QFileDevice::NoError)
        throw IOException(("cannot read " + file.AbsolutePath() + ": " + stream.errorString()).toStdString());
    stream.close();
    return QString::fromUtf8(bytes);
}

void WriteSettingsFile(const FolderItem& file, const QString& text)
{
    QSaveFile stream(file.AbsolutePath());
    // A file that may be written in a folder that may not falls back to writing in place, as a
    // plain save would.
    stream.setDirectWriteFallback(true);
    if (!stream.open(QIODevice::WriteOnly))
        throw IOException(("cannot create " + file.AbsolutePath() + ": " + stream.errorString()).toStdString());
    const QByteArray bytes = text.toUtf8();
    if (stream.write(bytes) != bytes.size() || !stream.commit())
        throw IOException(("cannot write " + file.AbsolutePath() + ": " + stream.errorString()).toStdString());
}
