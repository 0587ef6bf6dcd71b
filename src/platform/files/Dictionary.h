#pragma once
// A map whose keys compare without regard to letter case, as every lookup of the program expects
// (metadata names, extensions, setting keys). A later write replaces an earlier one.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Dictionary {
public:
    bool HasKey(const QString& key) const { return m_items.contains(key.toLower()); }
    QVariant Value(const QString& key, const QVariant& fallback = {}) const
    {
        auto it = m_items.constFind(key.toLower());
        return it == m_items.constEnd() ? fallback : it->second;
    }
    // The stored value as text (empty when absent).
    QString Text(const QString& key) const { return Value(key).toString(); }
    void Set(const QString& key, const QVariant& value) { m_items.insert(key.toLower(), {key, value}); }
    void Remove(const QString& key) { m_items.remove(key.toLower()); }
    void Clear() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Keys as last written.
    QStringList Keys() const
    {
        QStringList keys;
        for (const auto& entry : m_items)
            keys << entry.first;
        return keys;
    }

private:
    QHash<QString, std::pair<QString, QVariant>> m_items;
};

using DictionaryPtr = std::shared_ptr<Dictionary>;
