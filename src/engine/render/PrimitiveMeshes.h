#pragma once
// The built-in shapes, sized like the usual engine primitives: cube of side 1, sphere of
// diameter 1, capsule and cylinder 2 high with radius 0.5, plane 10 x 10 facing up, quad 1 x 1
// facing -Z (towards a default camera). Normals and uvs included; front faces clockwise.
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

void BuildPrimitive(Mesh& mesh, PrimitiveType type);
void BuildCube(Mesh& mesh);
void BuildSphere(Mesh& mesh, int segments = 24, int rings = 16);
void BuildCapsule(Mesh& mesh, int segments = 24, int ringsPerCap = 8);
void BuildCylinder(Mesh& mesh, int segments = 24);
void BuildPlane(Mesh& mesh, int cells = 10);
void BuildQuad(Mesh& mesh);

const char* PrimitiveName(PrimitiveType type);  // "Cube", "Sphere" …
bool PrimitiveFromName(const char* name, PrimitiveType& type);

}  // namespace engine
