import QtQuick

// Stands in for the movie detail screen until it is built; the shell shows its tab or page title over it.
Item {
    // The pushed movie, as the opaque catalogue value C++ hands out.
    property var movie
}
