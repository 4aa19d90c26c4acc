/*
 * Shows an empty, titled main window and runs Qt's event loop until exit.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Velmora");
    window.resize(1360, 860);
    window.show();
    return QApplication::exec();
}
