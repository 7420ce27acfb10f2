#include "game/movies/movie_scene.h"

#include "app/platform.h"
#include "audio/audio_mixer.h"
#include "game/frontend/menu_art.h"
#include "game/presentation/audio_system.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// The shell's audio with its output open, or null.
AudioSystem* movie_scene_audio() { return g_movie_audio && g_movie_audio->output.is_open() ? g_movie_audio : nullptr; }

}  // namespace

MovieScene::MovieScene(std::vector<std::string> names, SceneFactory after)
    : movies_(std::move(names)), make_next_(std::move(after)) {
  if (AudioSystem* audio = movie_scene_audio()) g_movie_mixer = audio->mixer.get();
  start_next();
}

void MovieScene::start_next() {
  while (next_index_ < movies_.size()) {
    const std::string& name = movies_[next_index_++];
    if (player_.start(name)) {
      ++played_;
      return;
    }
  }
  done_ = true;
}

void MovieScene::handle(const InputEvent& ev) {
  if (ev.kind == kEvKey || (ev.kind == kEvMouseDown && ev.button != 1)) player_.skip();
}

void MovieScene::update(double dt) {
  player_.update(dt);
  if (AudioSystem* audio = movie_scene_audio(); audio && audio->mixer) audio->output.pump(*audio->mixer);
  if (player_.playing()) return;
  if (AudioSystem* audio = movie_scene_audio()) g_movie_mixer = audio->mixer.get();
  // A movie that ended by itself still has its sound in the mixer: the music of before the
  // list goes back first, as after a skip, so that the next movie saves that one.
  player_.restore_music();
  start_next();
}

void MovieScene::render(Platform& platform, TextureCache&) { player_.render(platform.renderer()); }

std::unique_ptr<Scene> MovieScene::next() {
  if (!done_) return nullptr;
  done_ = false;
  return make_next_ ? make_next_() : nullptr;
}

void MovieScene::play_probe(qv7play::Probe& probe) {
  probe.scene = "movie";
  probe.nums["movies_played"] = played_;
  probe.targets["skip"] = {560, 300, 160, 120};
}

}  // namespace qv7engine
