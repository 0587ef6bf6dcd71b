#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Inkvane");
    QApplication::setApplicationVersion(INKVANE_VERSION);
    QTextStream(stdout) << "Inkvane " << INKVANE_VERSION << Qt::endl;
    return 0;
}
