// The reference side of the codec tests: writes records with the platform's binary formatter
// for our reader, reads back what our writer wrote, and dumps what it holds in a line format
// that the C++ tests produce too, so both sides can be compared field by field.
//
//   VolleyTank.exe write <folder>            every row type as a List<T>, and a PlayerModel
//   VolleyTank.exe read <file> <dump>        deserialises a file and dumps it
//   VolleyTank.exe bench <file> <count>      times serialise and deserialise of the file's record
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer {
    static readonly Type[] RowTypes = {
        typeof(BallLevelConfig), typeof(ChapterConfig), typeof(BossConfig), typeof(DropConfig),
        typeof(QualityConfig), typeof(BossSkillConfig), typeof(ChapterPhaseConfig),
        typeof(BeltwayBossSkillConfig), typeof(DragonClawBossConfig), typeof(JackBossConfig),
        typeof(GiantStoneBossConfig),
    };

    // Repeated entries are the same string object, so the formatter writes them once and
    // refers back to them; the null makes null string records.
    static readonly string On = "on";
    static readonly string[] Strings = { On, "中文：下落", null, "off", On, "", "侧落" };

    public static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "write") return Write(args[1]);
            if (args.Length == 3 && args[0] == "read") return Read(args[1], args[2]);
            if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 1;
        }
        Console.Error.WriteLine("usage: write <folder> | read <file> <dump> | bench <file> <count>");
        return 2;
    }

    static int Write(string folder) {
        Directory.CreateDirectory(folder);
        foreach (Type t in RowTypes) {
            // Room for eight rows, three used: the items array is longer than the list.
            IList list = (IList)Activator.CreateInstance(typeof(List<>).MakeGenericType(t), 8);
            for (int i = 0; i < 3; i++) list.Add(FillRow(t, i));
            Save(Path.Combine(folder, t.Name + ".bytes"), list);
            File.WriteAllText(Path.Combine(folder, t.Name + ".dump"), Dump(list), new UTF8Encoding(false));
        }
        PlayerModel p = FullPlayer();
        Save(Path.Combine(folder, "player.bytes"), p);
        File.WriteAllText(Path.Combine(folder, "player.dump"), Dump(p), new UTF8Encoding(false));
        return 0;
    }

    static object FillRow(Type t, int row) {
        object o = Activator.CreateInstance(t);
        int k = 0;
        foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance)) {
            k++;
            if (f.FieldType == typeof(int)) f.SetValue(o, (k % 3 == 0 ? -1 : 1) * (1000 * row + 7 * k + 1));
            else if (f.FieldType == typeof(float)) f.SetValue(o, row == 2 && k == 2 ? float.MaxValue : (row + 1) * 0.5f + k * 0.25f);
            else if (f.FieldType == typeof(string)) f.SetValue(o, Strings[(row * 3 + k) % Strings.Length]);
        }
        return o;
    }

    static PlayerModel FullPlayer() {
        string today = "2026-12-17";
        var p = new PlayerModel {
            gold = 123456, diamond = -7, fireSpeed = 10, firePower = 50, isChainLightning = On,
            chainLightningCD = 1.5f, chainLightningPower = -2.25f, chapter = 305, goldAddition = 2,
            offlineGold = 3, musicOpen = 1, soundOpen = 0, shakeOpen = 1, offlineTime = "2026-351-1120",
            userId = "玩家_甲乙丙", groupLevel = new[] { 1, 2, 3, -1, 0, 25, 7, 7, 0, 0, 4, 5 }, level = 25,
            addCarCount = 42, bestScore = 99999, carLevelCount = new List<int>(16) { 3, 1, 4, 1, 5 },
            isCommonGuide = true, day = null, iSEva = true, loginDay = today, overChapter = 5,
            isTorromLogin = true, isFirstGame = true, overLevel = 24, isFirstMeetBoss = false,
            fireSpeedLevel = 12, firePowerLevel = 13, abilityLevel = 14, abilityPowerLevel = 15,
            skillPowerLevel = 16, Id = 103, shopADSTime = today, shopADSNumber = 4,
            freeGoldTime = "2026/12/17 18:40:00", tankFragment = new[] { 0, 1, 2, 3, 4 }, upADSTime = "",
            upADSNumber = 9, reviveADSTime = null, reviveADSNumber = 8, onlineGoldTime = today,
            onlineGoldNumber = 19, adsJumpTime = "中文", adsJumpNumber = 7, First_loading = true,
            First_enterGuide = false, First_overGuide = true, First_overChapter = false, OverChapterCount = 3,
            First_enterMain = true, First_enterUp = false, First_enterHard = true, First_enterRipid = false,
            isLoginToday = true,
        };
        p.tankDatas = new[] {
            new TaskState { id = 2001, isAccomplish = true, totalNum = 5, startTotalNum = 2 }, null,
            new TaskState { id = 4003, isAccomplish = false, totalNum = 0, startTotalNum = 0 },
        };
        p.mapPassStates = new[] {
            new MapPassState { passState = new[] { 1, 2, 3, 0 } }, null, null,
            new MapPassState { passState = new[] { 9, 0, 0, 0 } }, null,
        };
        return p;
    }

    static void Save(string file, object o) {
        using (var fs = File.Create(file)) new BinaryFormatter().Serialize(fs, o);
    }

    static object Load(string file) {
        using (var fs = File.OpenRead(file)) return new BinaryFormatter().Deserialize(fs);
    }

    static int Read(string file, string dump) {
        File.WriteAllText(dump, Dump(Load(file)), new UTF8Encoding(false));
        return 0;
    }

    static int Bench(string file, int count) {
        object o = Load(file);
        var f = new BinaryFormatter();
        byte[] bytes;
        using (var ms = new MemoryStream()) { f.Serialize(ms, o); bytes = ms.ToArray(); }
        for (int i = 0; i < 200; i++) {  // warm-up
            using (var ms = new MemoryStream()) f.Serialize(ms, o);
            using (var ms = new MemoryStream(bytes)) f.Deserialize(ms);
        }
        var sw = Stopwatch.StartNew();
        for (int i = 0; i < count; i++)
            using (var ms = new MemoryStream()) f.Serialize(ms, o);
        double enc = sw.Elapsed.TotalMilliseconds * 1e6 / count;
        sw.Restart();
        for (int i = 0; i < count; i++)
            using (var ms = new MemoryStream(bytes)) f.Deserialize(ms);
        double dec = sw.Elapsed.TotalMilliseconds * 1e6 / count;
        Console.WriteLine("encode_ns " + enc.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        Console.WriteLine("decode_ns " + dec.ToString("F0", System.Globalization.CultureInfo.InvariantCulture));
        return 0;
    }

    // ----- the dump: one "path=value" line per value -------------------------------------

    static string Dump(object o) {
        var sb = new StringBuilder();
        Dump(o, "", sb);
        return sb.ToString();
    }

    static void Line(StringBuilder sb, string path, string value) {
        sb.Append(path).Append('=').Append(value).Append('\n');
    }

    static void Dump(object o, string path, StringBuilder sb) {
        if (o == null) { Line(sb, path, "null"); return; }
        if (o is int) { Line(sb, path, "i:" + ((int)o).ToString(System.Globalization.CultureInfo.InvariantCulture)); return; }
        if (o is float) { Line(sb, path, "f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)o), 0).ToString("x8")); return; }
        if (o is bool) { Line(sb, path, (bool)o ? "b:true" : "b:false"); return; }
        if (o is string) { Line(sb, path, "s:" + (string)o); return; }
        if (o is Array) {
            var a = (Array)o;
            Line(sb, path + ".length", a.Length.ToString());
            for (int i = 0; i < a.Length; i++) Dump(a.GetValue(i), path + "[" + i + "]", sb);
            return;
        }
        Type t = o.GetType();
        if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>)) {
            var l = (IList)o;
            Line(sb, path + ".count", l.Count.ToString());
            for (int i = 0; i < l.Count; i++) Dump(l[i], path + "[" + i + "]", sb);
            return;
        }
        foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance))
            Dump(f.GetValue(o), path.Length == 0 ? f.Name : path + "." + f.Name, sb);
    }
}
