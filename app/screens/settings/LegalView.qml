import QtQuick

// Stands in for the legal page until it is built; the shell shows its tab or page title over it.
Item {
}
