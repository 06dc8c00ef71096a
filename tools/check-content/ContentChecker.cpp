/*
 * Runs a content check from start to end: the data checker loads the catalogue, the table of
 * required names is filled from it, and each kind of file in the table then goes through its own
 * check. Findings gather in one report, whose number of problems is the result. The order matters,
 * because the table and the bullet pass read the global catalogue, which therefore stays loaded
 * until the checks are over. One log collector lives through the run and is emptied between
 * stages, so that a loader's complaint is not charged to the wrong file.
 */
#include "tools/check-content/ContentChecker.h"

#include <map>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GlobalAppData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Format.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/text/FontTable.h"
#include "tools/check-content/ArmatureFileCheck.h"
#include "tools/check-content/BulletContrastCheck.h"
#include "tools/check-content/FontFileCheck.h"
#include "tools/check-content/LoaderLog.h"
#include "tools/check-content/ParticleFileCheck.h"
#include "tools/check-content/RequiredContent.h"
#include "tools/check-content/SoundFileCheck.h"
#include "tools/check-data/DataChecker.h"

using engine::format;

ContentChecker::ContentChecker(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

int ContentChecker::run(std::ostream& out) {
    // A fresh report lets the same checker run again without earlier findings or the memory of
    // lines already seen.
    m_report = ContentReport();
    RequiredContent required;
    DataChecker data(m_dataDir);
    // The handler is set before load() and check(), so no emitter they come across can be missed.
    // It writes straight into `required`, ahead of the names added below.
    data.setParticleHandler([&required](const std::string& file, const std::string& owner,
                                        DataChecker::ParticleUse use) {
        required.particle(file, owner, use == DataChecker::ParticleUse::OneShot);
    });
    auto& files = engine::FileUtils::shared();
    data.load();
    // Created after load(), so what is logged while the catalogue loads does not end up in this
    // collector.
    LoaderLog log(files.getResourceRoot());
    data.check(out);
    // The catalogue's own complaints were gathered by the data checker.
    log.take();
    for (const auto& line : data.warnings()) m_report.warningLine(line);
    for (const auto& line : data.problems()) m_report.problemLine(line);

    // Has to follow load(), since the catalogue names come from the global lists. Faults met while
    // filling the table, such as a hero without a model, have no file to check and are passed on
    // as whole lines.
    required.addFixedNames();
    required.addCatalogueNames();
    required.addScriptNames();
    for (const auto& line : required.problems()) m_report.problemLine(line);
    // Filling the table reads scripts and emitter files; what that logged is dropped so that it is
    // not blamed on a file checked later.
    log.take();

    // The checkers below expect a file that exists, so each loop asks this first and skips the
    // file when it is reported here.
    auto present = [&](const std::string& file, const std::set<std::string>& users) {
        if (files.isFileExist(file)) return true;
        m_report.problem(file, "missing; " + RequiredContent::describe(users));
        return false;
    };

    // Holds only pictures that decoded. A picture without an entry has already been reported as
    // missing or broken, so the size test passes over it.
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& [file, users] : required.pictures()) {
        if (!present(file, users)) continue;
        engine::Image image;
        std::string error;
        if (image.loadFile(file, &error)) {
            sizes[file] = {image.width, image.height};
        } else {
            m_report.problem(file, "does not decode: " + error);
        }
    }
    for (const auto& need : required.sizes()) {
        auto size = sizes.find(need.file);
        // sizes.end() means either that the need gives its own numbers or that the reference has
        // no known size; the next line skips only the second case.
        auto reference = need.reference.empty() ? sizes.end() : sizes.find(need.reference);
        if (size == sizes.end() || (!need.reference.empty() && reference == sizes.end())) continue;
        auto [width, height] =
            reference == sizes.end() ? std::pair{need.width, need.height} : reference->second;
        // Either side can fail alone: 580 × 100 is too small for 580 × 116 although its width is
        // enough.
        if (size->second.first < width || size->second.second < height) {
            std::string of = need.reference.empty() ? "" : " (the size of " + need.reference + ")";
            m_report.problem(need.file, format("%d × %d, but %s needs at least %d × %d%s",
                                               size->second.first, size->second.second,
                                               need.user.c_str(), width, height, of.c_str()));
        }
    }

    ParticleFileCheck particles(m_report, log);
    for (const auto& [file, users] : required.particles()) {
        if (!present(file, users)) continue;
        // Passes on only the users that wait for the emitter to finish. An empty text means that
        // it may run forever.
        auto oneShot = required.oneShotParticles().find(file);
        particles.check(file, oneShot == required.oneShotParticles().end()
                                  ? ""
                                  : RequiredContent::describe(oneShot->second));
    }

    ArmatureFileCheck armatures(m_report, log, particles);
    std::size_t armatureCount = 0;
    for (const auto& [file, needs] : required.armatures()) {
        std::set<std::string> users;
        // A file can hold several armatures. Their users are merged so that a missing file gives
        // one line, while the count goes up by armature.
        for (const auto& [name, need] : needs) users.insert(need.users.begin(), need.users.end());
        armatureCount += needs.size();
        if (present(file, users)) armatures.check(file, needs);
    }

    FontFileCheck fonts(m_report, log);
    for (const auto& [file, need] : required.fonts()) {
        if (present(file, need.users)) fonts.check(file, need.glyphs);
    }

    // Label fonts come from the machine, not the asset folder: the first face is the
    // font's own, the rest fill in glyphs it lacks.
    for (const auto& [name, users] : required.labelFonts()) {
        auto faces = engine::facesForFont(name);
        bool any = false;
        for (const auto& face : faces) any = any || files.isFileExist(face.file);
        // No installed face is a problem; a missing first face with another present is only a
        // warning, as the text can still be drawn. With no faces listed `any` stays false, so
        // front() is not reached on an empty list.
        if (!any) {
            m_report.problem("font \"" + name + "\"",
                             "no installed face; " + RequiredContent::describe(users));
        } else if (!files.isFileExist(faces.front().file)) {
            m_report.warning("font \"" + name + "\"", "face \"" + faces.front().file +
                                                          "\" is missing; drawn with a fallback");
        }
    }

    SoundFileCheck sounds(m_report);
    for (const auto& [file, need] : required.sounds()) {
        if (present(file, need.users)) sounds.check(file, need);
    }

    // Bullets as the game draws them: the picture, blended as its emitter file says.
    std::map<std::string, bool> bullets;
    for (Skill* skill : g_GlobalAppData.getSkillList()) {
        for (Effect* effect : skill->getEffects()) {
            if (effect->getModelName().empty()) continue;
            auto emitter =
                engine::EmitterConfigCache::shared().load(effect->getEffectResPath() + ".plist");
            // An emitter that did not load counts as not additive. The map has one entry per
            // picture, so among effects sharing a picture the last one sets the blending.
            bullets[effect->getModelName() + ".png"] =
                emitter && emitter->blend == engine::BlendFunc::additive();
        }
    }
    log.take();
    BulletContrastCheck(m_report).check(bullets, out);

    out << "content: " << required.pictures().size() << " pictures (" << sizes.size()
        << " decoded), " << required.particles().size() << " particle files, "
        << required.armatures().size() << " armature files (" << armatureCount << " armatures), "
        << required.fonts().size() << " fonts, " << required.sounds().size() << " sounds\n";
    m_report.print(out);

    // The shared caches outlive this call and are emptied here. Code that reads the catalogue
    // belongs above data.unload(); the report keeps its own strings and stays readable.
    engine::ArmatureDataManager::shared().removeAll();
    engine::EmitterConfigCache::shared().purge();
    engine::TextureCache::shared().removeAllTextures();
    data.unload();
    // Warnings do not count: a run with warnings alone returns 0.
    return static_cast<int>(m_report.problems().size());
}
