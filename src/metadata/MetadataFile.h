#pragma once
// Bounded random access to the bytes of one file for the metadata reader. No read goes outside the
// file: a position outside it gives no bytes, a fixed-size field that runs past the end is filled
// with zero bytes, and a byte budget of a few times the file size caps everything a reading may
// take, so that no arrangement of offsets can make a reading long.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <stdexcept>

class MetadataFile
{
  public:
    // Thrown when the budget is spent: the reading stops as at any other stop.
    struct BudgetSpent : std::runtime_error {
        BudgetSpent() : std::runtime_error("metadata read budget spent") {}
    };

    // Opens a regular file read-only; throws IOException when that is not possible (missing file,
    // folder, pipe or device: opening a pipe could wait for ever).
    explicit MetadataFile(const QString& path);

    qint64 Size() const { return m_size; }

    // Up to `count` bytes from `pos`: fewer when the file ends first, none when `pos` lies outside.
    QByteArray Bytes(qint64 pos, qint64 count);
    // Exactly `count` bytes from `pos` (count <= 16), zero bytes standing in past the end.
    QByteArray Field(qint64 pos, int count);

    uint8_t U8(qint64 pos);
    // Two- and four-byte numbers, least significant byte first when `intel`.
    uint16_t U16(qint64 pos, bool intel = false);
    uint32_t U32(qint64 pos, bool intel = false);

  private:
    // Reads through one cached window: the metadata of a JPEG file sits in its first kilobytes.
    const char* Window(qint64 pos, qint64 count);
    void Spend(qint64 count);

    QFile m_file;
    qint64 m_size = 0;
    qint64 m_budget = 0;
    QByteArray m_cache;
    qint64 m_cacheStart = 0;
};
