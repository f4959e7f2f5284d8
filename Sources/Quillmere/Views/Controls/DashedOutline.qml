import QtQuick
import QtQuick.Shapes
import Quillmere.Views

// A dashed rounded outline inset in its item: the add tile's frame, the drop outline.
Shape {
    id: shape
    property color color: Theme.muted
    property real lineWidth: 1
    property real radius: 8
    // Dash and gap, in points.
    property real dash: 4
    property real inset: lineWidth / 2
    readonly property real edgeRight: width - inset
    readonly property real edgeBottom: height - inset
    ShapePath {
        strokeColor: shape.color
        strokeWidth: shape.lineWidth
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // In units of the line width.
        dashPattern: [shape.dash / shape.lineWidth, shape.dash / shape.lineWidth]
        startX: shape.inset + shape.radius
        startY: shape.inset
        PathLine { x: shape.edgeRight - shape.radius; y: shape.inset }
        PathArc { x: shape.edgeRight; y: shape.inset + shape.radius; radiusX: shape.radius; radiusY: shape.radius }
        PathLine { x: shape.edgeRight; y: shape.edgeBottom - shape.radius }
        PathArc { x: shape.edgeRight - shape.radius; y: shape.edgeBottom; radiusX: shape.radius; radiusY: shape.radius }
        PathLine { x: shape.inset + shape.radius; y: shape.edgeBottom }
        PathArc { x: shape.inset; y: shape.edgeBottom - shape.radius; radiusX: shape.radius; radiusY: shape.radius }
        PathLine { x: shape.inset; y: shape.inset + shape.radius }
        PathArc { x: shape.inset + shape.radius; y: shape.inset; radiusX: shape.radius; radiusY: shape.radius }
    }
}
