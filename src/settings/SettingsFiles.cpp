/*
 * Turns setting values to and from text and reads and writes settings files. Each SettingRef
 * points at one live variable, so SettingText reads it and SetSetting assigns to it directly.
 * Files are read as UTF-8 under kSettingsFileLimit and written through SafeFile. When the folder
 * refuses new files but the file itself may be written, the text is written in place instead.
 * Failures throw IOException for the caller's CatchAll. SkippedEntries gathers keys without a
 * closing tag during a load and logs them once when it is destroyed.
 */
#include "settings/SettingsFiles.h"

#include "platform/files/Messages.h"
#include "platform/files/Errors.h"
#include "platform/files/Num.h"
#include "platform/files/SafeFile.h"
#include "settings/Prefs.h"
#include "settings/SettingsText.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

QString SettingText(const SettingRef& value)
{
    // std::visit needs an overload for every alternative of SettingRef, or it will not compile.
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
    // There is no FolderItemPtr branch, so the loaded text of a file entry is left unused.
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
    QByteArray bytes;
    QString reason;
    if (!ReadSmallFile(file.AbsolutePath(), kSettingsFileLimit, &bytes, &reason))
        throw IOException(("cannot read " + file.AbsolutePath() + ": " + reason).toStdString());
    // The bytes are decoded as UTF-8, the encoding WriteSettingsFile writes.
    return QString::fromUtf8(bytes);
}

namespace {

// A file that may be written in a folder that may not is written in place, as a plain save would;
// should that write fail, the old text is put back.
bool WriteInPlace(const QString& path, const QByteArray& bytes, QString* reason)
{
    QByteArray old;
    // The old text is read first so that it can be written back; a file too large or unreadable is
    // left untouched.
    if (!ReadSmallFile(path, kSettingsFileLimit, &old, reason))
        return false;
    QFile stream(path);
    // WriteOnly truncates a QFile, so from here on a failure must put the old text back.
    if (!stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = stream.errorString();
        return false;
    }
    if (stream.write(bytes) == bytes.size() && stream.flush() && stream.error() == QFileDevice::NoError)
        return true;
    *reason = stream.errorString();
    // The old text took this room a moment ago.
    stream.close();
    // Putting the old text back is best effort: its own failure goes unreported, and the answer
    // stays false with the first error's reason.
    if (stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        stream.write(old);
    return false;
}

} // namespace

void WriteSettingsFile(const FolderItem& file, const QString& text)
{
    const QString path = file.AbsolutePath();
    const QByteArray bytes = text.toUtf8();
    SafeFile stream(path);
    QString reason;
    if (!stream.Open()) {
        reason = stream.ErrorString();
        const QFileInfo info(path);
        const bool folderRefuses = !QFileInfo(info.path()).isWritable();
        // The in-place write is used only when the folder refuses writes while the file exists and
        // may be written; every other open failure is a creation error.
        if (!folderRefuses || !info.isFile() || !info.isWritable())
            throw IOException(("cannot create " + path + ": " + reason).toStdString());
        if (!WriteInPlace(path, bytes, &reason))
            throw IOException(("cannot write " + path + ": " + reason).toStdString());
        return;
    }
    // Write and Commit must both succeed; if either fails, the error carries SafeFile's error
    // text.
    if (!stream.Write(bytes) || !stream.Commit())
        throw IOException(("cannot write " + path + ": " + stream.ErrorString()).toStdString());
}

namespace {
// More keys than this are counted, not named.
constexpr int kNamedSkippedKeys = 10;
} // namespace

void SkippedEntries::Add(const QString& key)
{
    // The first ten keys are named and the rest only counted: thirteen skipped keys log ten names
    // and " and 3 more".
    if (m_keys.size() < kNamedSkippedKeys)
        m_keys << key;
    else
        ++m_more;
}

SkippedEntries::~SkippedEntries()
{
    // When nothing was skipped, nothing is logged; otherwise the one line goes out as the load's
    // scope ends.
    if (m_keys.isEmpty())
        return;
    QString line = m_path + QStringLiteral(": entries without their closing tag were skipped: ") +
                   m_keys.join(QStringLiteral(", "));
    if (m_more > 0)
        line += QStringLiteral(" and %1 more").arg(m_more);
    qCWarning(ProgramLog).noquote() << line;
}
