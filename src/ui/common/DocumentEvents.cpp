#include "ui/common/DocumentEvents.h"

#include <QTimer>

#include "model/Document.h"

namespace fw {

DocumentEvents::DocumentEvents(Document& doc, QObject* parent) : QObject(parent) {
  doc.Abonner([this](const Changements& c) { Recevoir(c); });
}

void DocumentEvents::Signaler(const Changements& c) { Recevoir(c); }

void DocumentEvents::Recevoir(const Changements& c) {
  attente_.Fusionner(c);
  if (actions_ == 0) {
    Envoyer();
    return;
  }
  if (programme_) return;
  // A modal dialog the action opens runs the event loop: what it changes
  // live is shown from there.
  programme_ = true;
  QTimer::singleShot(0, this, [this] {
    programme_ = false;
    Envoyer();
  });
}

void DocumentEvents::Envoyer() {
  // A window refreshing what it shows may announce in turn (the cursor put
  // back on a shown track): that goes out right after, in a round of its own.
  if (envoi_) return;
  envoi_ = true;
  for (int tour = 0; tour < 4 && !attente_.Vide(); ++tour) {
    Changements c = std::move(attente_);
    attente_ = {};
    c.Normaliser();
    ++nbEnvois_;
    emit Modifie(c);
  }
  envoi_ = false;
}

}  // namespace fw
