#pragma once

namespace engine {
class Scene;
}

namespace host {

// A battle-core check that needs no level script: the first plane fires a main weapon of
// the content at a row of enemies, which fire back and burst into their destruction
// effects one after the other as their life runs out. Reads the data tables and
// pictures from the asset folder. Null (with a message on stderr) when the tables do not
// name the weapon.
engine::Scene* makeBattleDemoScene();

}  // namespace host
