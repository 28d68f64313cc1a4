import QtQuick

// Stands in for the series list screen until it is built; the shell shows its tab or page title over it.
Item {
}
