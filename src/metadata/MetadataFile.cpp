/*
 * Reads a file's bytes through one cached window, charging each read against a budget set when the
 * file is opened. Bytes and Field clamp a request to the file before spending and reading, so
 * Window only sees ranges inside it. U8, U16 and U32 decode Field's zero-padded bytes. A short
 * read shrinks the known size to what arrived.
 */
#include "metadata/MetadataFile.h"

#include "platform/files/Errors.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{

// Budget: four times the file, plus room for the fixed-size fields of the four directories that a
// small file may name beyond its end.
constexpr qint64 kBudgetFactor = 4;
constexpr qint64 kBudgetExtra = 256 * 1024;
// A refill reads at least this many bytes, fewer only near the end of the file, so the small reads
// that follow nearby come from the cache.
constexpr qint64 kWindowSize = 128 * 1024;

} // namespace

MetadataFile::MetadataFile(const QString& path) : m_file(path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error))
        throw IOException("not a regular file: " + path.toStdString());
    if (!m_file.open(QIODevice::ReadOnly))
        throw IOException("cannot open " + path.toStdString() + ": " + m_file.errorString().toStdString());
    m_size = std::max<qint64>(m_file.size(), 0);
    // A 10,000-byte file gets 4 × 10,000 + 262,144 = 302,144 bytes to read in all.
    m_budget = kBudgetFactor * m_size + kBudgetExtra;
}

void MetadataFile::Spend(qint64 count)
{
    m_budget -= count;
    if (m_budget < 0)
        throw BudgetSpent();
}

const char* MetadataFile::Window(qint64 pos, qint64 count)
{
    // The callers have clamped [pos, pos + count) to the file.
    if (pos < m_cacheStart || pos + count > m_cacheStart + m_cache.size()) {
        // With pos 1000, count 12 and a 5,000-byte file, the window holds bytes 1000 to 4999.
        const qint64 length = std::min(std::max(count, kWindowSize), m_size - pos);
        if (!m_file.seek(pos))
            throw IOException("cannot seek in " + m_file.fileName().toStdString());
        m_cache = m_file.read(length);
        m_cacheStart = pos;
        // The file shrank while it was being read: what is gone reads as nothing.
        if (m_cache.size() < count) {
            m_size = pos + m_cache.size();
            return nullptr;
        }
    }
    return m_cache.constData() + (pos - m_cacheStart);
}

QByteArray MetadataFile::Bytes(qint64 pos, qint64 count)
{
    if (pos < 0 || pos >= m_size || count <= 0)
        return {};
    count = std::min(count, m_size - pos);
    // Bytes are charged before the cache is consulted, so rereading cached bytes still spends
    // budget.
    Spend(count);
    const char* data = Window(pos, count);
    return data ? QByteArray(data, count) : QByteArray();
}

QByteArray MetadataFile::Field(qint64 pos, int count)
{
    // A field that starts two bytes before the end keeps those two bytes and zeros after them.
    // When the window read fails, it stays all zeros.
    QByteArray field(count, '\0');
    if (pos >= 0 && pos < m_size) {
        const qint64 available = std::min<qint64>(count, m_size - pos);
        Spend(available);
        if (const char* data = Window(pos, available))
            std::memcpy(field.data(), data, static_cast<size_t>(available));
    }
    return field;
}

uint8_t MetadataFile::U8(qint64 pos)
{
    return static_cast<uint8_t>(Field(pos, 1)[0]);
}

uint16_t MetadataFile::U16(qint64 pos, bool intel)
{
    const QByteArray b = Field(pos, 2);
    const auto b0 = static_cast<uint8_t>(b[0]);
    const auto b1 = static_cast<uint8_t>(b[1]);
    return intel ? static_cast<uint16_t>(b0 | (b1 << 8)) : static_cast<uint16_t>((b0 << 8) | b1);
}

uint32_t MetadataFile::U32(qint64 pos, bool intel)
{
    const QByteArray b = Field(pos, 4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint8_t>(b[intel ? 3 - i : i]);
        v = (v << 8) | byte;
    }
    return v;
}
