import QtQuick

// Stands in for the series detail screen until it is built; the shell shows its tab or page title over it.
Item {
    // The pushed series, as the opaque catalogue value C++ hands out.
    property var series
}
