import QtQuick

// Stands in for the settings screen until it is built; the shell shows its tab or page title over it.
Item {
}
