#pragma once
// Icons the way the imaging kit offers them: from a Mac type and creator code or from a file, drawn
// scaled into a box. They come from the desktop's icon theme; an icon the theme lacks is not valid.
#include "platform/files/FolderItem.h"
#include "platform/imaging/Graphics.h"

#include <QIcon>
#include <QString>

class IconMBS {
public:
    // A system icon named by its type and creator code ("caut"/"macs", the caution icon).
    IconMBS(const QString& type, const QString& creator);
    // The icon a file manager shows for the file; the program's own icon for its executable.
    explicit IconMBS(const FolderItemPtr& file);

    bool Valid() const { return !m_icon.isNull(); }
    // Draws the icon scaled to width x height with its top-left corner at (x, y); an icon that is
    // not valid draws nothing.
    void DrawIcon(Graphics& g, int x, int y, int width, int height) const;

private:
    QIcon m_icon;
};

// The program's own executable; nothing when it cannot be told.
FolderItemPtr ApplicationFileMBS();
