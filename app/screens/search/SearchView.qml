import QtQuick

// Stands in for the search screen until it is built; the shell shows its tab or page title over it.
Item {
}
